/*
 * Builds the panel entirely from TGUXBarPanel; it adds no state or behaviour of its own.
 */
#include "GUX/TJEXPanel.h"

TJEXPanel::TJEXPanel(QWidget* parent)
    : TGUXBarPanel(parent)
{
}
