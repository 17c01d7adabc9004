/* SPDX-License-Identifier: MIT
 * libnova's side of the peers' benchmark (bench/peers/run), compiled by the script against
 * Debian's libnova-dev: the full set of one date's events for every date of a year at each place
 * of the grid (one rise, set and transit search per level), timed over rounds (median time per
 * date), then one line per event: place, date, kind, seconds of UTC.
 *
 *   peer-libnova YEAR ROUNDS LAT,LON ...
 */
#include <libnova/julian_day.h>
#include <libnova/rise_set.h>
#include <libnova/solar.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

struct found {
  int place, day;
  const char* kind;
  double utc;
};

static const struct {
  double horizon;
  const char *rising, *setting;
} levels[] = {
    {LN_SOLAR_STANDART_HORIZON, "sunrise", "sunset"},
    {LN_SOLAR_CIVIL_HORIZON, "civil_dawn", "civil_dusk"},
    {LN_SOLAR_NAUTIC_HORIZON, "nautical_dawn", "nautical_dusk"},
    {LN_SOLAR_ASTRONOMICAL_HORIZON, "astronomical_dawn", "astronomical_dusk"},
    {-4.0, "minus4_rising", "minus4_setting"},
    {6.0, "plus6_rising", "plus6_setting"},
};
#define LEVELS (sizeof levels / sizeof levels[0])

static int by_value(const void* a, const void* b) {
  const double x = *(const double*)a, y = *(const double*)b;
  return (x > y) - (x < y);
}

int main(int argc, char** argv) {
  if (argc < 4) return 2;
  const int year = atoi(argv[1]);
  int rounds = atoi(argv[2]);
  if (rounds < 1) rounds = 1;
  const int places = argc - 3;
  struct ln_lnlat_posn* observers = calloc((size_t)places, sizeof *observers);
  for (int i = 0; i < places; ++i) {
    if (sscanf(argv[3 + i], "%lf,%lf", &observers[i].lat, &observers[i].lng) != 2) return 2;
  }
  const int days = (year % 4 == 0 && (year % 100 != 0 || year % 400 == 0)) ? 366 : 365;
  struct ln_date first = {year, 1, 1, 0, 0, 0};
  const double jdFirst = ln_get_julian_day(&first);
  struct found* found = malloc(sizeof *found * (size_t)places * (size_t)days * 13);
  double* perDate = malloc(sizeof *perDate * (size_t)rounds);
  size_t count = 0;
  for (int round = 0; round < rounds; ++round) {
    count = 0;
    struct timespec start, done;
    clock_gettime(CLOCK_MONOTONIC, &start);
    for (int i = 0; i < places; ++i) {
      for (int day = 1; day <= days; ++day) {
        /* The date's local mean midnight: libnova finds the events of the day from there. */
        const double jd = jdFirst + day - 1 - observers[i].lng / 360.0;
        for (size_t l = 0; l < LEVELS; ++l) {
          struct ln_rst_time rst;
          if (ln_get_solar_rst_horizon(jd, &observers[i], levels[l].horizon, &rst) != 0) continue;
          found[count++] = (struct found){i, day, levels[l].rising, (rst.rise - 2440587.5) * 86400};
          found[count++] = (struct found){i, day, levels[l].setting, (rst.set - 2440587.5) * 86400};
          if (l == 0) {
            found[count++] = (struct found){i, day, "solar_noon", (rst.transit - 2440587.5) * 86400};
          }
        }
      }
    }
    clock_gettime(CLOCK_MONOTONIC, &done);
    perDate[round] = ((double)(done.tv_sec - start.tv_sec) * 1e9 + (double)(done.tv_nsec - start.tv_nsec)) /
                     ((double)places * days);
  }
  qsort(perDate, (size_t)rounds, sizeof *perDate, by_value);
  printf("# per_date_ns %.1f\n", perDate[rounds / 2]);
  for (size_t k = 0; k < count; ++k) {
    printf("%d,%d,%s,%.3f\n", found[k].place, found[k].day, found[k].kind, found[k].utc);
  }
  return 0;
}
