// What becomes of a queued request once the login that queued it is over, and the
// result it is then answered with. Message sends and recalls report the same number.
#ifndef TESMO_NET_TENDEDLOGIN_H
#define TESMO_NET_TENDEDLOGIN_H

// The result of a request that was not run because the login that queued it is over.
constexpr int kRequestLoginOver = 16;

// What a worker does with a request of a login that is over (a logout, a kick-out,
// another database) when it takes it. Run now, most requests would act as whichever
// login is current by then.
struct TEndedLogin {
  enum Action {
    kRun,       // runs and is answered as usual
    kRunQuiet,  // runs (its executor knows the login is over) and answers nobody
    kAnswer,    // not run: answered once with `result` and an empty text
    kDrop,      // not run, not answered (internal work)
  };
  Action action = kRun;
  int result = 0;

  static TEndedLogin Run() { return {kRun, 0}; }
  static TEndedLogin RunQuiet() { return {kRunQuiet, 0}; }
  static TEndedLogin Answer(int result) { return {kAnswer, result}; }
  static TEndedLogin Drop() { return {kDrop, 0}; }
};

#endif
