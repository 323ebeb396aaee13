{ One characteristic given by five points, read three ways: as steps, as
  straight lines between the points and as a cubic spline through them,
  all on one scale. }

t FOR (0, 4, 0.01);
  stp TABLE(0, 0,0, 1,1, 2,0.5, 3,2, 4,1) (t);
  lin TABLE(1, 0,0, 1,1, 2,0.5, 3,2, 4,1) (t);
  spl TABLE(2, 0,0, 1,1, 2,0.5, 3,2, 4,1) (t);
  OUTPUT stp, lin, spl;
  SCALE Common;
  TITLE Steps, lines and spline through five points;
next;

stp: steps;
lin: lines;
spl: spline;
