/*
 * Base character check: any typed character fits any field unless an adapter overrides it.
 */
#include "GUX/TGUXDataSource.h"

bool TGUXDataSource::isValidChar(const QString&, QChar) const { return true; }
