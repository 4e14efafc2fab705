// The designer's own window for its help page, for desktops that have no program to open it.
#pragma once

#include <QUrl>

namespace valdeen {

// Shows the page at `url` (a local HTML file) in a window of its own, or brings the one
// already open to the front. Links to other local pages open in it; others go nowhere.
void ShowHelpWindow(const QUrl& url);

}  // namespace valdeen
