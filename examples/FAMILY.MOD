{ A family of step responses of a second-order plant under a proportional
  controller, one curve per gain of the outer loop.

  The closed loop is k/(0.5 p2 + p + 1 + k): higher gains answer faster,
  overshoot more and leave a smaller steady-state error 1/(1 + k). The
  curves share one scale, so the k = 4 curve ends highest, at 0.8. }

k FOR [0.5, 1, 2, 4];
  t FOR (0, 10, 0.01);
    r V(0, 1);                      { unit step }
    e SUM(1, 1) (r -y);
    c U(k) (e);                     { the gain of this pass }
    y L(1/1+p+0.5p2) (c);
    OUTPUT y;
    SCALE Common;
    TITLE Step responses for k = 0.5, 1, 2, 4;
  next;
next;
