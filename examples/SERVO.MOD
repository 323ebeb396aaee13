{ Servo drive with a three-level relay controller and backlash in the gear.

  The set point steps from 0 to 1 rad at t = 0.1 s. The relay switches the
  motor voltage to +-24 V once the position error exceeds 0.05 rad and
  switches it off again below 0.02 rad. The motor with its load is
  1/(p (0.05 p + 1)); the gear has a backlash of 0.01 rad, so the load
  position y lags the motor shaft q by the play whenever the motor reverses.
  The coasting motor overshoots the relay's dead zone, and the servo settles
  into the self-sustained oscillation about the set point that is typical of
  a relay servo: the picture shows its amplitude and period. The voltage is
  drawn divided by 20. }

t FOR (0, 3, 0.0005);
  r V(0, 0, 0.1, 1);                  { set point }
  e SUM(1, 1) (r -y);                 { position error }
  u RELAY3(0.05, 0.02, 24) (e);       { motor voltage }
  q L(1/p+0.05p2) (u);                { motor shaft angle }
  y LUFT(0.01) (q);                   { load angle behind the gear }
  OUTPUT r, q, y, u*20;
  TITLE Servo drive with relay and backlash;
next;

r: set point;
q: motor shaft;
y: load;
u: voltage / 20;
