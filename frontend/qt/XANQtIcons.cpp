/*
 * Turns icon names into icons drawn from SVG files and keeps each result by path, so a file is
 * read and rendered once per instance. A missing or invalid file leaves a null icon, which is
 * cached too, so a file added later is not noticed.
 */
#include "frontend/qt/XANQtIcons.h"

#include <QFileInfo>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include "platform/base/XANString.h"
#include "platform/toolkit/XANApplication.h"

QString XANQtIcons::PathOf(const XANString& name) {
  return QString::fromStdString(XANApplication::Instance().GetResourceDirectory()) +
         QStringLiteral("/icons/") + QString::fromStdString(name.Std()) + QStringLiteral(".svg");
}

QIcon XANQtIcons::Icon(const XANString& name) {
  if (name.IsEmpty()) return QIcon();
  const QString path = PathOf(name);
  auto cached = cache_.constFind(path);
  if (cached != cache_.constEnd()) return cached.value();
  QIcon icon;
  QSvgRenderer renderer(path);
  if (QFileInfo::exists(path) && renderer.isValid()) {
    // One pixmap for each whole device pixel ratio, drawn from the vector at that size.
    for (int ratio = 1; ratio <= 3; ++ratio) {
      // The sides are 24, 48 and 72 pixels; with its ratio set, each counts as 24 logical pixels.
      QPixmap pixmap(kSize * ratio, kSize * ratio);
      pixmap.fill(Qt::transparent);
      QPainter painter(&pixmap);
      renderer.render(&painter);
      painter.end();
      pixmap.setDevicePixelRatio(ratio);
      icon.addPixmap(pixmap);
    }
  }
  cache_.insert(path, icon);
  return icon;
}
