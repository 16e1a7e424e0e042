#pragma once

class TGUXImageList;

// The main window's pictures of project codes, drawn here: status (0 active,
// 1 interrupted, 2 to bill, 3 closed), priority (0 low, 1 normal, 2 high; the
// task list uses them too) and document (0 linked, 1 none).
namespace TJEXProjectImages {

TGUXImageList* StatusImages();
TGUXImageList* PriorityImages();
TGUXImageList* DocumentImages();

}  // namespace TJEXProjectImages
