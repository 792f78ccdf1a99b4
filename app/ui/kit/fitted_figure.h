#pragma once

class QLabel;

// A figure kept whole in the width its label is given: drawn at its full pixel size when it
// fits, else smaller down to the least readable size, then on two lines rather than lose its end.
// Call it when the text or the label's width changes.
void fitFigure(QLabel* figure, int fullPixelSize, int leastPixelSize);
