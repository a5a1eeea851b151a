#pragma once

#include <QString>

namespace plotvane {

// What the story wizard reads from its page when the user asks for the story: the plain text of its six boxes
// (CR LF line breaks), one per step of the story. Fields carry the names of the boxes they come from.
struct StoryInput {
    QString RichTextBox1; // 1. the scene
    QString RichTextBox2; // 2. the characters
    QString RichTextBox3; // 3. the goals and what has to be done
    QString RichTextBox4; // 4. the character's adventure as it begins
    QString RichTextBox5; // 5. the end part of the adventure, its difficulties and easy things
    QString RichTextBox6; // 6. the ending
};

// The story: the story's name, a by-line naming `author`, then the six parts in order. The by-line is followed by
// two empty lines and the parts are one empty line apart; the parts carry no titles. Lines are joined by CR LF; box
// texts are copied as they are, with their own line breaks, and the story ends with the sixth part, without a final
// line break.
QString composeStory(const StoryInput& input, const QString& author, const QString& storyName);

} // namespace plotvane
