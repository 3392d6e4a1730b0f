#pragma once
// What a push or radio button shows: its icon (the icon name's SVG; the selected icon name
// when it is selected and has one), its title as text, and a tooltip.
//   - no icon file: the title alone;
//   - a short row of push buttons and nothing else (a command bar): icon and title;
//   - anywhere else (tool grids, view controls): the icon alone, with the title leading the
//     tooltip.

class QToolButton;
class XANDialog;
class XANQtIcons;

class XANQtButtonFace {
 public:
  static void Apply(QToolButton* button, const XANDialog* model, XANQtIcons& icons, bool selected);

 private:
  static bool InCommandRow(const XANDialog* model);
};
