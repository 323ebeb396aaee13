// Translation unit that anchors the library until its sources land.
