{ Phase portrait of a damped oscillator x'' + 0.2 x' + x = 0 started at
  x = 1: the trajectory spirals into the origin. Drawn as a track (velocity
  over position) instead of over time. }

t FOR (0, 30, 0.005);
  v INT(1, -100, 100) (f);            { velocity }
  x INT(1, -100, 100) (v) (1);        { position, starts at 1 }
  f SUM(-1, -0.2) (x v);              { acceleration }
  OUTPUT x, v;
  ORDER Track;
  TITLE Damped oscillator;
next;
