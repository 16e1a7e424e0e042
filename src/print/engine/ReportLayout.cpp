/*
 * Turns page size and orientation into millimetres, and compares layouts member by member, walking
 * nested sections.
 */
#include "print/engine/ReportLayout.h"

#include <algorithm>
#include <utility>

namespace {
std::pair<double, double> portraitSize(ReportPageSize size)
{
    switch (size) {
    case ReportPageSize::A5: return {148, 210};
    case ReportPageSize::Letter: return {215.9, 279.4};
    // A4 breaks out to the final return, which also serves any value outside the enum.
    case ReportPageSize::A4: break;
    }
    return {210, 297};
}
}  // namespace

double ReportLayout::pageWidthMm() const
{
    auto [w, h] = portraitSize(page.size);
    // Landscape swaps the portrait pair: A5 landscape is 210 mm wide and 148 mm high.
    return page.orientation == ReportOrientation::Portrait ? w : h;
}

double ReportLayout::pageHeightMm() const
{
    auto [w, h] = portraitSize(page.size);
    return page.orientation == ReportOrientation::Portrait ? h : w;
}

// Written out: a section holds a list of its own kind, which a defaulted
// comparison cannot see through.
bool ReportSection::operator==(const ReportSection& other) const
{
    if (type != other.type || pipeline != other.pipeline || caption != other.caption || visible != other.visible ||
        columns != other.columns || sections.size() != other.sections.size())
        return false;
    // The size check must come first, because three-argument std::equal reads as many children
    // from other as this section has. It calls this operator on each pair, recursing down the
    // tree.
    return std::equal(sections.begin(), sections.end(), other.sections.begin());
}

bool ReportLayout::operator==(const ReportLayout& other) const
{
    return title == other.title && fontFamily == other.fontFamily && fontSize == other.fontSize &&
           companyHeader == other.companyHeader && footer == other.footer && page == other.page &&
           sections.size() == other.sections.size() &&
           std::equal(sections.begin(), sections.end(), other.sections.begin());
}
