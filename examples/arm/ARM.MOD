{ Position control of a two-link manipulator arm. The arm's dynamics come
  from the protocol ARM.PRO: its inertia matrix and joint forces are
  formulas over the joint angles, evaluated afresh in every step. Each
  joint has a PD regulator whose torque the model writes into the protocol
  (Set); the Robot statement integrates the arm from rest at q = 0 and the
  GET elements read the joint angles and rates back for the regulators and
  the graph. Both joints settle at their references, the shoulder at
  0.5 rad and the elbow at 1 rad; angles and references share one scale. }

MTree arm ARM.PRO;

t FOR (0, 5, 0.001);
  r1 V (0, 0.5);                      { shoulder reference, rad }
  r2 V (0, 1);                        { elbow reference, rad }
  e1 SUM (1, -1) (r1 q1);
  e2 SUM (1, -1) (r2 q2);
  u1 SUM (60, -15) (e1 w1);           { shoulder torque, N m }
  u2 SUM (20, -5) (e2 w2);            { elbow torque, N m }
  Set (arm, tau[1]) (u1);
  Set (arm, tau[2]) (u2);
  Robot (arm, 0, 0, 0, 0);            { q1, q2 and their rates at the start }
  q1 GET (arm.q[1]);
  q2 GET (arm.q[2]);
  w1 GET (arm.q'[1]);
  w2 GET (arm.q'[2]);
  OUTPUT q1, q2, r1, r2;
  SCALE Common;
  TITLE Two-link arm;
next;
