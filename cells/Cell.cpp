#include "cells/Cell.h"

CellColor TextColorOf(const Cell& cell) {
    return cell.Has(cellstyle::Reverse) ? cell.back : cell.fore;
}

CellColor BackgroundOf(const Cell& cell) {
    return cell.Has(cellstyle::Reverse) ? cell.fore : cell.back;
}
