/*
 * Computes an item's text anchor; e.g. Left 100, Width 50, centred gives 125.
 */
#include "BandItem.h"

double TBandItem::AnchorX() const {
    switch (Alignment) {
    case TTextAlignment::Right:
        return Left + Width;
    case TTextAlignment::Center:
        return Left + Width / 2;
    case TTextAlignment::Left:
        break;
    }
    return Left;
}
