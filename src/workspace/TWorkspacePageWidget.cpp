/*
 * Only keeps the page kind; every page hook is an empty default.
 */
#include "workspace/TWorkspacePageWidget.h"

TWorkspacePageWidget::TWorkspacePageWidget(TWorkspacePage page, QWidget* parent) : QWidget(parent), m_page(page) {}
