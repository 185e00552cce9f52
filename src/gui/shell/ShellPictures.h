#pragma once
#include <QIcon>
#include <QPixmap>

// The shell's pictures, drawn at run time: the three picture buttons of the main window,
// the maker's logo and the two OEM logos of the About window.
namespace ShellPictures {

QIcon information();
QIcon options();
QIcon close();

QPixmap makerLogo();
QPixmap oemLogo(const QString &brand, const QColor &colour);

} // namespace ShellPictures
