#pragma once
// Icons by name: resources/icons/<IconName>.svg in the resource folder of the application,
// rendered crisply at the button size for every device pixel ratio in use.

#include <QHash>
#include <QIcon>
#include <QString>

class XANString;

class XANQtIcons {
 public:
  static constexpr int kSize = 24;
  // The icon of that name; a null icon when the name is empty or there is no such file.
  QIcon Icon(const XANString& name);
  // The file an icon name is read from.
  static QString PathOf(const XANString& name);

 private:
  QHash<QString, QIcon> cache_;
};
