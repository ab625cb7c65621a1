/*
 * Each Add call builds an item with the band's shared item font ahead of its own arguments, then
 * keeps it in the band's list.
 */
#include "Band.h"

template <typename TItem, typename... TArgs>
TItem& TBand::Add(double left, double top, double width, double height, TArgs&&... args) {
    auto item =
        std::make_unique<TItem>(left, top, width, height, FItemFont, std::forward<TArgs>(args)...);
    // The reference is taken before the pointer moves into the list. The object itself does not
    // move, so the reference stays valid.
    TItem& result = *item;
    FItems.push_back(std::move(item));
    return result;
}

TReportLabel& TBand::AddLabel(double left, double top, double width, double height,
                              std::string caption) {
    return Add<TReportLabel>(left, top, width, height, std::move(caption));
}

TReportDataField& TBand::AddDataField(double left, double top, double width, double height,
                                      std::string fieldName) {
    return Add<TReportDataField>(left, top, width, height, std::move(fieldName));
}

TReportSysData& TBand::AddSysData(double left, double top, double width, double height,
                                  TSysDataKind kind, std::string text) {
    return Add<TReportSysData>(left, top, width, height, kind, std::move(text));
}
