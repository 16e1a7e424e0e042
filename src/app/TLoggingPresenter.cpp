/*
 * Wraps another presenter: each request is logged as "heading: content" (or the content alone when
 * there is no heading), then answered at once or passed on.
 */
#include "app/TLoggingPresenter.h"

#include "app/StartupMessages.h"

#include <QDebug>

TGUXDialogAnswer TLoggingPresenter::present(const TGUXDialogRequest& request)
{
    qInfo().noquote() << (request.heading.isEmpty() ? request.content : request.heading + QStringLiteral(": ") + request.content);
    if (StartupMessages::autoConfirm()) {
        TGUXDialogAnswer answer;
        // Under auto-confirm the wrapped presenter is never called.
        answer.buttonId = request.effectiveDefaultButton();
        return answer;
    }
    return m_shown->present(request);
}
