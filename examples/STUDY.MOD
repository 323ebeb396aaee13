{ A parameter study of a PI-controlled second-order plant: the gain kp and
  the integral time ti of the controller span a 16 x 16 grid; for every
  node the research records the overshoot, the error at the end of the run
  and the integral of the squared error. A node whose output runs away
  (beyond 3) lies in the error zone.

  velmo --batch --table examples/STUDY.MOD writes STUDY.RSH and the table
  STUDY.RSH.txt; F9 on it in the editor computes the same grid. Run
  without its research, it draws the family of all 256 step responses. }

kp FOR (0.5, 8, 0.5);
  ti FOR (0.2, 3.2, 0.2);
    t FOR (0, 12, 0.01);
      r  V(0, 1);                     { unit step }
      e  SUM(1, -1) (r y);
      pi L((ti)p+1/(ti)p) (e);        { proportional and integral parts }
      u  U(kp) (pi);
      y  L(1/0.5p2+p+1) (u);
      mx MAXIN(0, 100) (y);
      e2 = e*e;
      ie INT(1, 0, 1E30) (e2);        { integral of the squared error }
      off RELAY(0, 3, 1) (mx);
      OUTPUT y;                       { the step responses of single runs }
    next;
    RESEARCH mx, e, ie - off;
  next;
next;
