#pragma once

class QMenu;
class TMarkViewControl;

// The label menu: the first 50 label candidates, most used first; choosing
// one sets that label on every selected mark in one bracket. Disabled when
// there are no candidates. Call it when the candidates change (or before
// the menu shows).
inline constexpr int kLabelMenuMaxItems = 50;
void FillMarkLabelMenu(QMenu& menu, TMarkViewControl& control);
