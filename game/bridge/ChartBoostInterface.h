#pragma once
// Interstitial adverts. The host shows them when it decides to, after asking
// the game through the native entry point nativeGetAllowAdvert; the game
// itself asks for none.
class ChartBoostInterface {
  public:
    static ChartBoostInterface* sharedChartBoostInterface();
    // Called once at start; no host call.
    void startChartboost() {}

  private:
    ChartBoostInterface() = default;
};
