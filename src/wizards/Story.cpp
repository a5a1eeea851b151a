/*
 * Builds the story in one joinRows call: each row is paired with a number matching the line breaks
 * before it in the header's layout, 3 before the first part and 2 between parts.
 */
#include "wizards/Story.h"

#include "wizards/GeneratedText.h"

namespace plotvane {

QString composeStory(const StoryInput& input, const QString& author, const QString& storyName) {
    return joinRows({
        {0, storyName},
        {1, QStringLiteral("By: ") + author},
        {3, input.RichTextBox1},
        {2, input.RichTextBox2},
        {2, input.RichTextBox3},
        {2, input.RichTextBox4},
        {2, input.RichTextBox5},
        {2, input.RichTextBox6},
    });
}

} // namespace plotvane
