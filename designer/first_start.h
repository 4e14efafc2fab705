// Where the designer keeps its first-start flag, and where its help page lies.
#pragma once

#include <QString>

namespace valdeen {

// The INI file for an executable: its path with the extension replaced by ".ini". When the
// executable's folder cannot be written (an installed program), the file of that name in
// `configHome` instead.
QString FirstStartIniPath(const QString& executablePath, bool executableFolderWritable, const QString& configHome);

// FirstStartIniPath for the running program, with $XDG_CONFIG_HOME (default ~/.config).
QString DefaultFirstStartIniPath();

// The help page shipped with the program: beside the executable, or in ../share/valdeen.
QString HelpPagePath();

}  // namespace valdeen
