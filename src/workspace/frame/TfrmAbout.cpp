#include "workspace/frame/TfrmAbout.h"

#include "platform/TJEXClock.h"

#include "GUX/TGUXButton.h"
#include "GUX/TGUXInfoPanel.h"
#include "GUX/TGUXImageList.h"
#include "GUX/TGUXScreenFit.h"
#include "GUX/TJEXPanel.h"
#include "data/TdmImages.h"
#include "workspace/frame/TJEXAboutInfo.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Base texts of the Info page; the values are appended on every showing.
const char* const VersionCaption = "<font size=\"10\"> Programmversion</font>";
const char* const DeveloperCaption = "<FONT size=\"10\"> Entwickler</font>";

QPixmap logoPicture()
{
    QPixmap logo(84, 54);
    // A new QPixmap holds undefined pixels, so it is cleared to transparent first; otherwise the
    // corners outside the rounded rectangle would show leftover content.
    logo.fill(Qt::transparent);
    QPainter painter(&logo);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0x2B, 0x57, 0x9A));
    painter.setPen(Qt::NoPen);
    // The 80×50 rectangle at offset 2 leaves a 2-pixel margin on each side of the 84×54 pixmap.
    painter.drawRoundedRect(QRectF(2, 2, 80, 50), 8, 8);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(24);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(logo.rect(), Qt::AlignCenter, QStringLiteral("JEX"));
    return logo;
}

// The small image in front of a line of the Info page.
QLabel* lineImage(int index, QWidget* parent)
{
    auto* image = new QLabel(parent);
    image->setFixedSize(16, 16);
    // If dmImages is null, the label stays an empty 16×16 box, so the line keeps the same indent
    // with or without an image.
    if (dmImages)
        image->setPixmap(dmImages->imgCollect16->pixmap(index));
    return image;
}

QHBoxLayout* imageLine(QLabel* image, QLabel* text)
{
    auto* line = new QHBoxLayout;
    // AlignTop keeps the image beside the first line when the text wraps, and stretch 1 gives the
    // text all the remaining width.
    line->addWidget(image, 0, Qt::AlignTop);
    line->addWidget(text, 1);
    return line;
}

QLabel* htmlLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::RichText);
    // Rich-text labels wrap inside the page's width instead of widening the fixed-size dialog.
    label->setWordWrap(true);
    return label;
}

}  // namespace

// Qt::Tool gives a tool-window frame. FVersionInfo starts as the program's own version, and
// setVersionInfo can replace it before the dialog is shown.
TfrmAbout::TfrmAbout(QWidget* owner) : QDialog(owner, Qt::Tool), FVersionInfo(ProgramVersionInfo())
{
    setObjectName(QStringLiteral("frmAbout"));
    TGUXScreenFit::fitWhenShown(*this);
    setWindowTitle(QStringLiteral("Info"));
    setFixedSize(521, 404);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    pnlMain = new TGUXInfoPanel(this);
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    pnlMain->setHeadline(QStringLiteral("     Projektverwaltung"));
    pnlMain->setHeaderPicture(logoPicture());
    layout->addWidget(pnlMain);

    pAbout = new QTabWidget(this);
    pAbout->setObjectName(QStringLiteral("pAbout"));
    layout->addWidget(pAbout, 1);
    // The Info page is added first, so it is tab 0; FormShow selects it by widget, not by index.
    BuildInfoPage();
    BuildContactPage();

    pnlTools = new TJEXPanel(this);
    pnlTools->setObjectName(QStringLiteral("pnlTools"));
    pnlTools->setFixedHeight(48);
    btnCancel = new TGUXButton(QStringLiteral("Schließen"), pnlTools);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    pnlTools->addControlRight(btnCancel);
    layout->addWidget(pnlTools);
    connect(btnCancel, &QAbstractButton::clicked, this, &TfrmAbout::btnCancelClick);

    // This runs last, so every widget built above gets the filter; widgets created after the
    // constructor are not watched.
    WatchKeys(this);
}

void TfrmAbout::BuildInfoPage()
{
    pInfo = new QWidget(pAbout);
    pInfo->setObjectName(QStringLiteral("pInfo"));
    auto* layout = new QVBoxLayout(pInfo);
    lblVersion = htmlLabel(pInfo);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblDeveloper = htmlLabel(pInfo);
    lblDeveloper->setObjectName(QStringLiteral("lblDeveloper"));
    lblCopyright = new QLabel(pInfo);
    lblCopyright->setObjectName(QStringLiteral("lblCopyright"));
    imgVersion = lineImage(TdmImages::VersionImage, pInfo);
    imgVersion->setObjectName(QStringLiteral("imgVersion"));
    imgDeveloper = lineImage(TdmImages::DeveloperImage, pInfo);
    imgDeveloper->setObjectName(QStringLiteral("imgDeveloper"));
    layout->addLayout(imageLine(imgVersion, lblVersion));
    layout->addLayout(imageLine(imgDeveloper, lblDeveloper));
    layout->addStretch(1);
    layout->addWidget(lblCopyright);
    pAbout->addTab(pInfo, QStringLiteral("Info"));
}

void TfrmAbout::BuildContactPage()
{
    pContact = new QWidget(pAbout);
    pContact->setObjectName(QStringLiteral("pContact"));
    auto* layout = new QVBoxLayout(pContact);
    pAbout->addTab(pContact, QStringLiteral("Kontakt"));

    // The mail address is shown as plain text, while its link target gets the mailto: prefix.
    const QString mail = QString::fromUtf8(TJEXAboutInfo::ContactMail);
    const auto link = [](const char* target) { return QString::fromUtf8(target); };
    AddContactLink(QStringLiteral("Besuchen Sie uns im Internet"), link(TJEXAboutInfo::Website),
                   link(TJEXAboutInfo::Website));
    AddContactLink(QStringLiteral("Fragen, Anregungen, Kontakt, per Email unter"), QStringLiteral("mailto:") + mail,
                   mail);
    AddContactLink(QStringLiteral("Anwenderforum, für und von Anwendern"), link(TJEXAboutInfo::Forum),
                   link(TJEXAboutInfo::Forum));
    AddContactLink(QStringLiteral("Fehlermeldungen oder Wünsche unter"), link(TJEXAboutInfo::ErrorReports),
                   link(TJEXAboutInfo::ErrorReports));
    AddContactLink(QStringLiteral("ORBEKA auf Facebook"), link(TJEXAboutInfo::SocialMedia),
                   link(TJEXAboutInfo::SocialMedia));
    // The labels are laid out in the order AddContactLink appended them to ContactLinks.
    for (QLabel* label : std::as_const(ContactLinks))
        layout->addWidget(label);
    layout->addStretch(1);
}

QString TfrmAbout::LinkText(const QString& text, const QString& target, const QString& visible)
{
    // Each part is HTML-escaped, so an ampersand or quote in a text or URL cannot break the
    // markup. For example, text "A & B" with target "x" yields "A &amp; B<br><a href=\"x\">…</a>".
    return text.toHtmlEscaped() + QStringLiteral("<br><a href=\"") + target.toHtmlEscaped() + QStringLiteral("\">")
        + visible.toHtmlEscaped() + QStringLiteral("</a>");
}

QLabel* TfrmAbout::AddContactLink(const QString& text, const QString& target, const QString& visible)
{
    QLabel* label = htmlLabel(pContact);
    label->setText(LinkText(text, target, visible));
    // Links must be marked accessible by mouse and keyboard, or QLabel would not emit
    // linkActivated for them.
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // Opened through the program's document opener: only web and mail links.
    connect(label, &QLabel::linkActivated, this, [](const QString& url) { OpenDocument(url); });
    ContactLinks << label;
    return label;
}

QString TfrmAbout::CopyrightText(int year)
{
    return QStringLiteral("Copyright © %1-%2 %3")
        .arg(TJEXAboutInfo::FirstCopyrightYear)
        .arg(year)
        .arg(QString::fromUtf8(TJEXAboutInfo::Maker));
}

void TfrmAbout::showEvent(QShowEvent* event)
{
    // FormShow runs before the base show event, so the labels hold their new texts before the
    // dialog first paints.
    FormShow();
    QDialog::showEvent(event);
}

void TfrmAbout::FormShow()
{
    pAbout->setCurrentWidget(pInfo);
    // Built anew from the base texts, so showing twice appends nothing twice.
    // The form's sizes are point sizes; the label shows them as such.
    lblVersion->setText(TGUXInfoPanel::displayMarkup(
        QString::fromUtf8(VersionCaption) + QStringLiteral("<font size=\"10\"> ")
        + GetVersionText(FVersionInfo, false, true).toHtmlEscaped() + QStringLiteral("</font>")));
    lblDeveloper->setText(TGUXInfoPanel::displayMarkup(
        QString::fromUtf8(DeveloperCaption) + QStringLiteral("<font size=\"10\"> ")
        + QString::fromUtf8(TJEXAboutInfo::Developers).toHtmlEscaped() + QStringLiteral("</font>")));
    // A default-constructed QDate is invalid, which marks FToday as unset; the clock's date is
    // then used instead.
    const QDate today = FToday.isValid() ? FToday : TJEXClock::today();
    lblCopyright->setText(CopyrightText(today.year()));
}

void TfrmAbout::btnCancelClick()
{
    close();
}

void TfrmAbout::WatchKeys(QObject* object)
{
    object->installEventFilter(this);
    // Only widget children are followed, so layouts and other plain QObjects get no filter.
    for (QObject* child : object->children())
        if (child->isWidgetType())
            WatchKeys(child);
}

// The form sees keys before its controls: Esc closes it wherever the focus is.
bool TfrmAbout::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        close();
        // Returning true consumes the key, so the focused control never sees Escape.
        return true;
    }
    // Every other event goes on to the normal handling.
    return QDialog::eventFilter(watched, event);
}
