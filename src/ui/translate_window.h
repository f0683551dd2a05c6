// Translation of windows and menus by component name: each widget's objectName is its key.
#pragma once

class QWidget;

namespace tavrel {

// Translates the captions and hints of a window and of every widget inside it.
// Caption: the text of the widget's name, set only when the widget is exactly a label, group
// box, push button, tool button with a picture, radio button or check box (the class is
// compared, so subclasses of these keep their captions); the window itself, of whatever class,
// takes the text as its title. Hint: the text of "hnt" + the name without its first three characters
// (btnOK -> hntOK, edEvap -> hntvap) becomes the tooltip. A name without a text leaves the
// caption or hint as designed.
void TranslateWindow(QWidget* window);

// Translates a menu bar or menu and all its sub-menus: each entry takes the text of its
// action's objectName (for a sub-menu, of the menu's objectName when its action has none).
void TranslateMenu(QWidget* menu);

}  // namespace tavrel
