#pragma once

// The lens formulas. Stateless: make one wherever it is needed.
class get_cam {
  public:
    // Angle of view in degrees of a sensor side d (mm) behind a lens of focal length f (mm).
    double alpha(double d, double f) const;
    // Picture steps needed to cover `pbreite` degrees with pictures `winkel` degrees wide that
    // overlap by `schnitt` percent; a remainder of 0.01 step or more counts as a further step.
    int anzb_mos(double pbreite, double winkel, double schnitt) const;
    // Step between picture centres when `ax` steps share `px` less one picture width `wx`,
    // rounded to 2 places.
    double winkel_cut_korr(double px, double wx, double ax) const;
};
