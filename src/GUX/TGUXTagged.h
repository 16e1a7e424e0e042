#pragma once

#include "GUX/TGUXTags.h"

// Gives a control its own tag object, published as GUXTags.
class TGUXTagged {
public:
    TGUXTags* GUXTags() { return &m_tags; }
    const TGUXTags* GUXTags() const { return &m_tags; }
    // Copies the values; the control keeps its own object.
    void setGUXTags(const TGUXTags& tags) { m_tags.Assign(tags); }

private:
    TGUXTags m_tags;
};
