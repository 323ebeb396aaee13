{ Pulse-width converter: a 50 Hz reference compared with a 1 kHz sawtooth
  carrier drives a two-level switch; a first-order filter recovers the
  reference from the pulse train. The three curves share one scale. }

t FOR (0, 0.04, 0.000005);
  ref SIN(0.8, 314.159265, 0);        { reference, no input: uses time }
  saw IMPULS(0.001, 0.001, 0, 1);     { rising ramp 0..1 every millisecond }
  tri SUM(2, -1) (saw);               { carrier -1..1 }
  e SUM(1, 1) (ref -tri);
  pwm RELAY(-1, 0, 1) (e);            { switch }
  f L(1/1+0.002p) (pwm);              { output filter }
  OUTPUT ref, pwm, f;
  SCALE Common;
  TITLE Pulse-width converter;
next;

ref: reference;
pwm: pulses;
f: filtered;
