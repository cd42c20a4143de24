#pragma once
// The folder of the host program: File.INI, Layout, Report, image and the libraries the
// module loads all live there. Tests point it at a temporary folder.
#include <QString>

namespace devices {

// The folder of the running program, or the one set by setHostFolder; no trailing separator.
QString hostFolder();
// An empty path goes back to the program's own folder.
void setHostFolder(const QString& path);
// A file or folder under the host folder; '\' in the relative path counts as a separator.
QString hostPath(const QString& relative);

}  // namespace devices
