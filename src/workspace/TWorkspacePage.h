#pragma once

// The pages of the main window a page may ask for (the project page shows
// the archive page for a project in the archive).
enum class TWorkspacePage { List, Project, Calendar };
