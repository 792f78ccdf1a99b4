#pragma once

class QWidget;
namespace state {
class Container;
}

// Builds the view of section n (0 to 14) of the shell. The shell calls it once per section, the
// first time the section is selected, and keeps the view for as long as it lives.
QWidget* buildSectionView(int section, state::Container& container);
