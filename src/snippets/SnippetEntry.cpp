/*
 * Lays out one snippet entry as CR LF text in the fixed field order 0 to 12.
 */
#include "snippets/SnippetEntry.h"

namespace plotvane::snippets {

QString composeSnippetEntry(const SnippetEntryInput& input) {
    const QString br = QStringLiteral("\r\n");
    const auto line = [&input](int index, const QString& value) {
        return input.labels[index] + QLatin1Char(' ') + value;
    };
    // Four line breaks after the ID leave three blank lines before the name.
    QString text = QStringLiteral("Plotvane GML Database Entry: ") + input.fields[0] + br.repeated(4);
    text += line(1, input.fields[1]) + br;
    text += input.labels[2] + br + input.fields[2] + br.repeated(3);
    for (int index = 3; index <= 9; ++index)
        text += line(index, input.fields[index]) + br;
    // The check box state is written as its number, so grey prints as 2.
    text += line(yesNoColumn, QString::number(input.registeredVersionRequired)) + br;
    text += line(11, input.fields[11]) + br;
    text += line(12, input.fields[12]);
    return text;
}

} // namespace plotvane::snippets
