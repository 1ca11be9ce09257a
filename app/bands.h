#pragma once
// Reading the four bands: the colour picked for each band becomes its digit, multiplier or
// tolerance, named beside the band's label and added to the value.

namespace app {

// Whether bandStep is exactly `band`.
bool BandIs(float band);

// Bands 1 and 2 (bandStep 1 or 2): appends the digit to valueText.
void DecodeDigitBand();

// Band 3: appends the multiplier's zeros and unit to valueText, or divides it for Gold and
// Silver. Gold and Yellow share colour 14; the cursor's row tells them apart.
void DecodeMultiplierBand();

// Band 4: the tolerance; paints the band for a tolerance colour and prints the result lines
// and the closing prompt.
void DecodeToleranceBand();

}  // namespace app
