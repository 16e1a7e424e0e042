#pragma once

// The pages of the main window. A page asks for List, Project or Calendar;
// the page manager shows the project on the project page or, by its status,
// on the archive page (Archive names that page).
enum class TWorkspacePage { List, Project, Calendar, Archive };
