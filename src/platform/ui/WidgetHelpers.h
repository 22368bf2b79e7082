#pragma once

class QDialog;
class QGroupBox;
class QLineEdit;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QStatusBar;
class QString;
class QTextEdit;
class QWidget;

namespace zcps::ui {

// Enter (Return or the keypad's Enter) in the box moves the focus to the next control as Tab
// would; the box never sees the key, so a dialog's default button is not pressed either.
void installEnterAsTab(QWidget* box);

// The box selects its whole text whenever it gets the focus, a mouse click included.
void installSelectAllOnFocus(QLineEdit* box);
void installSelectAllOnFocus(QTextEdit* box);
void installSelectAllOnFocus(QPlainTextEdit* box);

// The most characters the user may type into the box (0: no limit). Unlike a bare maximum length
// it never shortens a text the program shows with showWhole.
void setTypingLimit(QLineEdit* box, int characters);
// Shows the text whole, also one longer than the box's typing limit: a stored text is never cut
// by being shown (the box then takes typing up to that text's length).
void showWhole(QLineEdit* box, const QString& text);

// Centres the window, when it is first shown, on its owner (the parent unless given) where that
// is shown, else on the screen; without a window manager a window would sit in the corner.
void centreWhenShown(QWidget* window, QWidget* owner = nullptr);
// Shows the window maximized, also where no window manager maximizes it.
void showMaximizedOnScreen(QWidget* window);

// Keeps the window above all others; its position and size stay as they are. Best called in the
// window's constructor: on a shown window Qt must hide and show it again to change the flag.
void makeTopmost(QWidget* window);

// The vertical splitter "VspBar" between a window's left pane and its main pane: neither pane
// collapses, the left keeps its width when the window is resized and the right takes the rest.
[[nodiscard]] QSplitter* makePaneSplitter(QWidget* parent, QWidget* left, QWidget* right, int leftWidth,
                                          int rightWidth);

// Lays a window out top to bottom without margins: its menu bar, toolbar, the body taking the
// height left, and its status bar.
void stackWindowFrame(QWidget* window, QMenuBar* menuBar, QWidget* toolBar, QWidget* body,
                      QStatusBar* statusBar);

// A settings dialog: the frame "设  置" (object name frameName) around the content, taking the
// height, and below it on the right the buttons "保存" (SupBtnSave) and "返回" (SupBtnReturn, which
// closes the dialog unchanged).
struct SettingsDialogParts
{
    QGroupBox* frame = nullptr;
    QPushButton* save = nullptr;
    QPushButton* giveUp = nullptr;
};
SettingsDialogParts layOutSettingsDialog(QDialog* dialog, const char* frameName, QWidget* content);

} // namespace zcps::ui
