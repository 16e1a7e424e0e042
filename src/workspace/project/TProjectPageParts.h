#pragma once

#include "workspace/project/core/TJEXProjectRecord.h"

#include <QString>
#include <QStringList>
#include <functional>

class QComboBox;
class QDateTimeEdit;
class QProgressBar;
class QWidget;
class TDM1;
class TJEXUiContext;
class TGUXGroupBox;
class TGUXImageList;
class TGUXToolbutton;
class TJEXDataSet;

// What the project and the archive page build from and do alike.
namespace TProjectPageParts {
TGUXToolbutton* toolButton(const QString& caption, const char* name, QWidget* parent);
TGUXGroupBox* groupBox(const QString& caption, const char* name, QWidget* parent);
QProgressBar* progressBar(const char* name, QWidget* parent);
QDateTimeEdit* datePicker(const char* name, QWidget* parent);
// A status or priority box: the captions with their images.
QComboBox* codeBox(const char* name, const QStringList& captions, TGUXImageList* images, QWidget* parent);
// Selects the entry without reporting it as the user's choice.
void showIndex(QComboBox* box, int index);
// A value of the current row; empty without one.
QString rowText(const TJEXDataSet& projects, const char* field);
int rowInt(const TJEXDataSet& projects, const char* field);
// A status change or deletion with a database error reported (then refused).
TJEXProjectRecord::Outcome reportedOutcome(TJEXUiContext& ui,
                                           const std::function<TJEXProjectRecord::Outcome()>& change);
// The customer information of the current project, shown modally.
void showCustomerInfo(TDM1& dm, TJEXUiContext& ui, const TJEXDataSet& projects, QWidget* parent);
// The print dialog on the project (once the program installed one).
void printProject(int projectId);
}
