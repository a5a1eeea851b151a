#include "launcher/Form1.h"

#include "book/frmBible.h"
#include "core/DocumentKinds.h"
#include "search/frmSearch.h"
#include "shell/Look.h"
#include "shell/ToolWindow.h"
#include "snippets/PlotvaneGMLDatabase.h"
#include "tutorials/TutorialWindow.h"
#include "wizards/CADD.h"
#include "wizards/CADD2.h"
#include "wizards/CADD3.h"
#include "wizards/CADD4.h"
#include "wizards/CASFSDG.h"
#include "wizards/PYG.h"
#include "wizards/PYG2.h"
#include "wizards/PYGFD.h"

#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

namespace plotvane {

namespace {

template <class W> QWidget* openTool(frmMain& main) {
    return toolWindow<W>(main);
}

template <class W> constexpr Form1::Window window() {
    return {&windowKey<W>, &openTool<W>};
}

template <const char* name> QString nameOf() {
    return QString::fromLatin1(name);
}
template <class W, const char* name> QWidget* openNamed(frmMain& main) {
    return main.workspace().instance<W>(nameOf<name>(), [&main] { return new W(main); });
}
// A window the main window's own menus open (shell/AppContext.h): kept under the name the shell knows it by.
template <class W, const char* name> constexpr Form1::Window window() {
    return {&nameOf<name>, &openNamed<W, name>};
}

// Every window the program keeps once: the menu form's buttons, in keyboard order, and the pages reached from them.
// Recovery reopens a page by its key from this same list, so a new window is added here once, for both.
using enum Form1::Action;
using namespace kindTag;
const Form1::Button buttons[] = {
    {1, "Create A Design Document", OpenTool, window<CADD>(), nullptr},
    {2, "Tutorial On Making Sprites", OpenTool, window<tutsprite>(), nullptr},
    {3, "Tutorial On Making Textures", OpenTool, window<tuttex>(), nullptr},
    {4, "Tutorial On Making And Gathering Images For Your Game", OpenTool, window<tutmagifyg>(), nullptr},
    {5, "Tutorial On Making Cut-Scenes and Movies For Your Game", OpenTool, window<tutmcsam>(), nullptr},
    {6, "Create A Story For Story-Driven-Games", OpenTool, window<CASFSDG>(), nullptr},
    {7, "Plan Your Game", OpenTool, window<PYG>(), nullptr},
    {8, "Preparing Your Game For Distribution", OpenTool, window<PYGFD>(), nullptr},
    {9, "Open A Design Document", PrepareDocument, {}, designDocument},
    {10, "Open Your Notes On Making Sprites", PrepareDocument, {}, spritesNotes},
    {11, "Open Your Notes On Making Textures", PrepareDocument, {}, texturesNotes},
    {12, "Open Your Notes On Making And Gathering Images For Your Game", PrepareDocument, {}, imagesNotes},
    {13, "Open Your Notes On Making Cut-Scenes And Movies For Your Game", PrepareDocument, {}, cutScenesNotes},
    {14, "Open A Story For Story-Driven-Games", PrepareDocument, {}, story},
    {15, "Open A Plan For Your Game", PrepareDocument, {}, gamePlan},
    {16, "Open A Distribution Preparation Report", PrepareDocument, {}, distributionReport},
    {17, "Tutorial On The Tools Of Drama", OpenTool, window<tottod>(), nullptr},
    {18, "Open Your Notes On The Tools Of Drama", PrepareDocument, {}, dramaNotes},
    {19, "Plotvane GML Code Database", OpenDatabase, window<PlotvaneGMLDatabase>(), nullptr},
    {0, nullptr, Page, window<CADD2>(), nullptr},
    {0, nullptr, Page, window<CADD3>(), nullptr},
    {0, nullptr, Page, window<CADD4>(), nullptr},
    {0, nullptr, Page, window<PYG2>(), nullptr},
    {0, nullptr, Page, window<frmBible, menuWindow::gameBook>(), nullptr},
    {0, nullptr, Page, window<frmSearch, menuWindow::search>(), nullptr},
};

// Two columns of nine rows, 40 pixels apart, and one full-width button below them. Command1 to Command8 and
// Command17 fill the left column, Command9 to Command16 and Command18 the right one. A further button takes a
// full-width row of its own below Command19, 40 pixels further down each.
QRect placeOf(int number) {
    const auto row = [](int k) { return 8 + 40 * (k - 1); };
    if (number >= 19)
        return {8, 360 + 40 * (number - 19), 657, 25};
    if (number == 17)
        return {8, row(9), 337, 25};
    if (number == 18)
        return {360, row(9), 305, 25};
    if (number <= 8)
        return {8, row(number), 337, 25};
    // The two longest captions take two lines.
    const int height = (number == 12 || number == 13) ? 33 : 25;
    return {360, row(number - 8), 305, height};
}

// A green-faced button whose caption wraps onto further lines when it is wider than the button.
class MenuButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        const QString caption = option.text;
        option.text.clear();
        painter.drawControl(QStyle::CE_PushButton, option);
        const QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
        painter.drawItemText(contents, Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic, option.palette,
                             isEnabled(), caption, QPalette::ButtonText);
    }
};

} // namespace

Form1::Form1(frmMain& main) : Form1(main, buttons) {}

Form1::Form1(frmMain& main, std::span<const Button> list) : main_(main) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Menu"));
    look::applyWindowLook(this);

    // 670 by 390 pixels with the nineteen buttons: 5 pixels below the lowest one.
    int height = 0;
    QWidget* previous = nullptr;
    for (const Button& button : list) {
        if (button.number == 0)
            continue;
        auto* command = new MenuButton(QString::fromUtf8(button.caption), this);
        command->setObjectName(QStringLiteral("Command") + QString::number(button.number));
        const QRect place = placeOf(button.number);
        command->setGeometry(place);
        height = std::max(height, place.y() + place.height() + 5);
        connect(command, &QPushButton::clicked, this, [this, &button] { click(button); });
        if (previous)
            setTabOrder(previous, command);
        previous = command;
    }
    resize(670, height);
}

void Form1::show(frmMain& main) {
    showToolMaximized<Form1>(main);
}

QWidget* Form1::openWindow(frmMain& main, const QString& key) {
    for (const Button& row : buttons)
        if (row.target.key && row.target.key() == key)
            return row.target.open(main);
    return nullptr;
}

std::span<const Form1::Button> Form1::windowList() {
    return buttons;
}

QStringList Form1::windowKeys() {
    QStringList keys;
    for (const Button& row : buttons)
        if (row.target.key)
            keys << row.target.key();
    return keys;
}

void Form1::click(const Button& button) {
    Workspace& workspace = main_.workspace();
    switch (button.action) {
    case Action::OpenTool:
        workspace.hide(this);
        // Maximised again, also when the user had restored or minimised it since.
        workspace.showMaximized(button.target.open(main_));
        return;
    case Action::PrepareDocument:
        // Whatever the window held goes; File > Open then starts in the kind's folder with its filter.
        workspace.hide(this);
        main_.showDefaultDocument();
        main_.setDefaultDocumentText(QString());
        main_.setDocumentKind(QString::fromLatin1(button.kind));
        return;
    case Action::OpenDatabase:
        // The menu stays where it is, and the window keeps the state the user left it in.
        workspace.show(button.target.open(main_));
        return;
    case Action::Page:
        return; // no button
    }
}

} // namespace plotvane
