{ DC motor with dry friction under a PI speed regulator with voltage limits.

  The speed set point steps to 100 rad/s at t = 0.05 s; at t = 1 s a load
  torque of 0.2 N m is applied. The regulator (0.5 p + 5)/p saturates at
  +-220 V. The armature circuit is 1/(0.5 + 0.005 p) (R = 0.5 Ohm,
  L = 5 mH); torque and back-emf constants are 0.1; the rotor has an inertia
  of 0.002 kg m2 and a Coulomb friction torque of 0.05 N m. }

t FOR (0, 2, 0.0002);
  w0 V(0, 0, 0.05, 100);               { speed set point }
  e SUM(1, 1) (w0 -w);                 { speed error }
  u REG(0.5, 5, 1, 0, -220, 220) (e);  { limited PI regulator }
  i L(1/0.5+0.005p) (u -emf);          { armature current }
  emf U(0.1) (w);                      { back emf }
  m U(0.1) (i);                        { motor torque }
  load V(0, 0, 1, -0.2);               { load torque }
  w FRICT(0.002, 0.05) (m load);       { rotor speed }
  OUTPUT w0, w, u*2, i;
  TITLE DC motor with PI regulator;
next;

w0: set point;
w: speed;
u: voltage / 2;
i: current;
