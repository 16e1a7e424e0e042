#pragma once

#include <QObject>

class TGUXImageList;

// The program's pictures, kept in two numbered collections that the forms
// pick from by index: 48-pixel header images of the dialogs and 16-pixel
// images of tool bars, labels and menus. All pictures are drawn here; the
// module has no other code. Created right after the data module, before the
// first form, and lives for the whole run.
class TdmImages : public QObject {
    Q_OBJECT
public:
    // Indexes the forms use by number.
    static constexpr int AddressImage = 6;    // 48: header of the address picker
    static constexpr int SignInImage = 7;     // 48: header of the sign-in form
    static constexpr int SettingsImage = 9;   // 48: header of both settings forms
    static constexpr int CustomerInfoImage = 10; // 48: header of the customer and document information
    static constexpr int TimeImage = 11;      // 48: header of the time stamp editor
    static constexpr int AssignImage = 12;    // 48: header of the project picker for moving stamps and tasks
    static constexpr int TodoImage = 13;      // 48: header of the task editor
    static constexpr int SaveImage = 0;       // 16: carry out (billing)
    static constexpr int CloseImage = 1;      // 16: close a dialog
    static constexpr int TickNoneImage = 9;   // 16: untick all rows
    static constexpr int StartImage = 10;     // 16: start a time stamp
    static constexpr int StopImage = 11;      // 16: stop a running time stamp
    static constexpr int VersionImage = 18;   // 16: version line of the about box
    static constexpr int DueWeekImage = 21;   // 16: tasks due this week
    static constexpr int DueNextSevenImage = 24; // 16: tasks due in the next seven days
    static constexpr int DueMonthImage = 25;  // 16: tasks due this month
    static constexpr int DueImage = 27;       // 16: tasks due now
    static constexpr int ApplyImage = 30;     // 16: take over the chosen row
    static constexpr int ReadImage = 31;      // 16: read from a service
    static constexpr int TickAllImage = 32;   // 16: tick all rows
    static constexpr int DeveloperImage = 46; // 16: developer line of the about box
    static constexpr int RemoteSupportImage = 51; // 16: header of the remote-support connection list
    static constexpr int Count48 = 14;
    static constexpr int Count16 = 52;

    explicit TdmImages(QObject* owner = nullptr);
    ~TdmImages() override;

    TGUXImageList* imgCollect48 = nullptr;
    TGUXImageList* imgCollect16 = nullptr;

private:
    void FillCollection(TGUXImageList* collection, int count);
};

// The run's image module; null before start-up created it.
extern TdmImages* dmImages;
