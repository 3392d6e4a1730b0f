#pragma once
// Qt's own messages. Platforms without a window system (the offscreen one of tests,
// screenshots and machines without a display) warn about every window operation they do not
// have ("This plugin does not support raise()"), and Qt warns of a missing run-time folder
// it falls back from; those say nothing about the program and are dropped. Every other
// message goes on to the handler installed before.

class XANQtMessages {
 public:
  static void DropPlatformNoise();
};
