/*
 * Converts a dialog text to label rich text: text outside link tags is HTML-escaped with line ends
 * turned into <br>, and each matched link is rebuilt only when DocumentOpener allows its target.
 */
#include "ui/TGUXDialogText.h"

#include "platform/DocumentOpener.h"

#include <QRegularExpression>

namespace {
QString escapedWithLineBreaks(const QString& text)
{
    QString plain = text;
    // Pairs are replaced before lone CRs so a CR/LF gives one break, not two; "a\r\n\r\nb" gives
    // two.
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    plain.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QString html = plain.toHtmlEscaped();
    html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return html;
}
}  // namespace

QString TGUXDialogText::toHtml(const QString& text)
{
    // The non-greedy label ends each link at its first </a> and may span lines; targets cannot
    // hold quotes or angle brackets.
    static const QRegularExpression link(QStringLiteral(R"re(<a\s+href\s*=\s*"([^"<>]*)"\s*>(.*?)</a>)re"),
                                         QRegularExpression::CaseInsensitiveOption
                                             | QRegularExpression::DotMatchesEverythingOption);
    QString html;
    qsizetype position = 0;
    auto matches = link.globalMatch(text);
    while (matches.hasNext()) {
        const auto match = matches.next();
        html += escapedWithLineBreaks(text.mid(position, match.capturedStart() - position));
        const QString target = match.captured(1).trimmed();
        // The label is escaped too, so markup inside it shows as text.
        const QString label = escapedWithLineBreaks(match.captured(2));
        if (DocumentOpener::isAllowedLink(target))
            html += QStringLiteral("<a href=\"%1\">%2</a>").arg(target.toHtmlEscaped(), label);
        else
            html += label;
        position = match.capturedEnd();
    }
    // The tail after the last link, or the whole text when nothing matched.
    html += escapedWithLineBreaks(text.mid(position));
    return html;
}
