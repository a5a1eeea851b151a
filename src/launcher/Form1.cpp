#include "launcher/Form1.h"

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

namespace plotvane {

namespace {

template <class W> QWidget* openTool(frmMain& main) {
    return toolWindow<W>(main);
}

// Every button, in keyboard order. A button whose target is nullptr opens a window the program does not have yet
// (named in the comment): it does nothing at all. Giving it its window is one change here, e.g.
// `&openTool<PYG>`.
using enum Form1::Action;
const Form1::Button buttons[] = {
    {1, "Create A Design Document", OpenTool, &openTool<CADD>, nullptr},
    {2, "Tutorial On Making Sprites", OpenTool, &openTool<tutsprite>, nullptr},
    {3, "Tutorial On Making Textures", OpenTool, &openTool<tuttex>, nullptr},
    {4, "Tutorial On Making And Gathering Images For Your Game", OpenTool, &openTool<tutmagifyg>, nullptr},
    {5, "Tutorial On Making Cut-Scenes and Movies For Your Game", OpenTool, &openTool<tutmcsam>, nullptr},
    {6, "Create A Story For Story-Driven-Games", OpenTool, &openTool<CASFSDG>, nullptr},
    {7, "Plan Your Game", OpenTool, &openTool<PYG>, nullptr},
    {8, "Preparing Your Game For Distribution", OpenTool, &openTool<PYGFD>, nullptr},
    {9, "Open A Design Document", PrepareDocument, nullptr, "DesignDoc"},
    {10, "Open Your Notes On Making Sprites", PrepareDocument, nullptr, "tutsprite"},
    {11, "Open Your Notes On Making Textures", PrepareDocument, nullptr, "tuttex"},
    {12, "Open Your Notes On Making And Gathering Images For Your Game", PrepareDocument, nullptr, "tutmagifyg"},
    {13, "Open Your Notes On Making Cut-Scenes And Movies For Your Game", PrepareDocument, nullptr, "tutmcsam"},
    {14, "Open A Story For Story-Driven-Games", PrepareDocument, nullptr, "SFStoryDrivenGames"},
    {15, "Open A Plan For Your Game", PrepareDocument, nullptr, "GPlan"},
    {16, "Open A Distribution Preparation Report", PrepareDocument, nullptr, "DistPrepRep"},
    {17, "Tutorial On The Tools Of Drama", OpenTool, &openTool<tottod>, nullptr},
    {18, "Open Your Notes On The Tools Of Drama", PrepareDocument, nullptr, "tuttod"},
    {19, "Plotvane GML Code Database", OpenDatabase, &openTool<PlotvaneGMLDatabase>, nullptr},
};

// Two columns of nine rows, 40 pixels apart, and one full-width button below them. Command1 to Command8 and
// Command17 fill the left column, Command9 to Command16 and Command18 the right one.
QRect placeOf(int number) {
    const auto row = [](int k) { return 8 + 40 * (k - 1); };
    if (number == 19)
        return {8, 360, 657, 25};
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

Form1::Form1(frmMain& main) : main_(main) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Menu"));
    look::applyWindowLook(this);
    resize(670, 390);

    QWidget* previous = nullptr;
    for (const Button& button : buttons) {
        auto* command = new MenuButton(QString::fromUtf8(button.caption), this);
        command->setObjectName(QStringLiteral("Command") + QString::number(button.number));
        command->setGeometry(placeOf(button.number));
        connect(command, &QPushButton::clicked, this, [this, &button] { click(button); });
        if (previous)
            setTabOrder(previous, command);
        previous = command;
    }
}

void Form1::show(frmMain& main) {
    showToolMaximized<Form1>(main);
}

QWidget* Form1::openWindow(frmMain& main, const QString& key) {
    static const std::pair<QString, Opener> windows[] = {
        {windowKey<CADD>(), &openTool<CADD>},
        {windowKey<CADD2>(), &openTool<CADD2>},
        {windowKey<CADD3>(), &openTool<CADD3>},
        {windowKey<CADD4>(), &openTool<CADD4>},
        {windowKey<CASFSDG>(), &openTool<CASFSDG>},
        {windowKey<PYG>(), &openTool<PYG>},
        {windowKey<PYG2>(), &openTool<PYG2>},
        {windowKey<PYGFD>(), &openTool<PYGFD>},
        {windowKey<tutsprite>(), &openTool<tutsprite>},
        {windowKey<tuttex>(), &openTool<tuttex>},
        {windowKey<tutmagifyg>(), &openTool<tutmagifyg>},
        {windowKey<tutmcsam>(), &openTool<tutmcsam>},
        {windowKey<tottod>(), &openTool<tottod>},
    };
    for (const auto& [name, open] : windows)
        if (name == key)
            return open(main);
    return nullptr;
}

void Form1::click(const Button& button) {
    Workspace& workspace = main_.workspace();
    switch (button.action) {
    case Action::OpenTool:
        if (!button.target)
            return;
        workspace.hide(this);
        // Maximised again, also when the user had restored or minimised it since.
        workspace.showMaximized(button.target(main_));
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
        if (button.target)
            workspace.show(button.target(main_));
        return;
    }
}

} // namespace plotvane
