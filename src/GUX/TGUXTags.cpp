/*
 * Copies the source's five values one by one into this object, which keeps its identity.
 */
#include "GUX/TGUXTags.h"

void TGUXTags::Assign(const TGUXTags& source)
{
    Int32 = source.Int32;
    Int64 = source.Int64;
    Bool = source.Bool;
    Float = source.Float;
    Text = source.Text;
}
