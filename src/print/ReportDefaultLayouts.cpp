#include "print/ReportDefaultLayouts.h"

#include "print/ReportKinds.h"
#include "print/engine/ReportLayoutCodec.h"

#include <QFile>

static void initLayoutResources() { Q_INIT_RESOURCE(printlayouts); }

ReportLayout ReportDefaultLayouts::forKind(JEXTimePrintType kind)
{
    initLayoutResources();
    QFile file(QStringLiteral(":/print/layouts/%1.json").arg(ReportKinds::word(kind).toLower()));
    file.open(QIODevice::ReadOnly);
    const auto result = ReportLayoutCodec::read(file.readAll());
    // The resources are tested; a broken one is a build fault, not the user's.
    Q_ASSERT_X(result.layout, "ReportDefaultLayouts", qPrintable(result.error));
    return result.layout.value_or(ReportLayout());
}
