// The same amount added to a double many times over, one rounded addition after another, without
// doing every addition: what booking many wells of one curve into one year of a list leaves there.
#pragma once

namespace supplysim {

// x after `times` additions of w, each rounded (x = x + w, `times` times): the same double, to the
// bit, as the additions done one by one. While x stays inside one binade, away from its ends, every
// addition moves it by the same step (the binade's spacing is fixed, and a rounding tie falls the
// same way whenever the step is an even number of spacings), so a run of additions is one exact
// multiplication of the step; elsewhere (near 0, at a binade's end, a tie that alternates, values
// that are not finite) the additions are done one by one. A value that an addition leaves as it is
// stays so. `work` grows by the additions or runs done, about two for each binade x passes.
double repeatedsum(double x, double w, long long times, long long& work);

}  // namespace supplysim
