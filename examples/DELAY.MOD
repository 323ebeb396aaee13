{ A first-order plant with a transport delay of 1 s in its feedback path.

  The delay line holds the plant output for one second before the
  controller sees it; with the gain 0.8 the loop settles with a slowly
  decaying oscillation that a loop without the delay would not show. Set
  point and outputs share one scale. }

t FOR (0, 20, 0.01);
  r V(0, 1);
  e SUM(1, 1) (r -yd);
  c U(0.8) (e);
  y L(1/1+2p) (c);
  yd DELAY(1) (y);                    { measured output, one second late }
  OUTPUT r, y, yd;
  SCALE Common;
  TITLE Control loop with a transport delay;
next;

r: set point;
y: plant output;
yd: delayed output;
