"""tuka.fleet: many independent fixes, measure-and-fix runs and accuracy
studies spread over a Dask cluster, gathered into one table.

Each run is one call of the package (a scenario file fixed, two pairs of
recordings measured into a scenario and fixed, a scenario's Monte Carlo);
Dask schedules the calls, retries those whose worker died and moves the
inputs and results. `client` is a ``distributed.Client``, a scheduler's
address ("tcp://host:8786": a real cluster, whose workers must import this
package and see the same paths), or None: a ``LocalCluster`` on this machine,
started for the call and closed after it. Results come back in the order of
the inputs, and equal those of a serial run (``client="serial"``).
"""

import contextlib
import csv
import io
import json
import os

import tuka

__all__ = ["fix", "measure_and_fix", "run_job", "study", "coverage", "pairs", "table", "write_table",
           "geojson"]


@contextlib.contextmanager
def _client(client, workers=None):
    """The Dask client to run on, or None for a serial run in this process."""
    if isinstance(client, str) and client == "serial":
        yield None
        return
    if client is not None and not isinstance(client, str):
        yield client
        return
    from distributed import Client, LocalCluster
    if isinstance(client, str):
        with Client(client) as connected:
            yield connected
        return
    # The calls release the GIL, but the JSON around them does not: one
    # process per core, one thread each.
    n = workers or os.cpu_count() or 1
    with LocalCluster(n_workers=n, threads_per_worker=1, processes=True,
                      dashboard_address=None) as cluster, Client(cluster) as local:
        yield local


def _map(function, items, client, retries, workers=None):
    """function(item) of each item, in order. On a cluster the items are a Dask
    bag: a few partitions per worker thread, so that calls of a few
    milliseconds do not each pay a task's overhead."""
    items = list(items)
    with _client(client, workers) as cluster:
        if cluster is None or not items:
            return [function(item) for item in items]
        from dask import bag
        threads = sum(cluster.nthreads().values()) or 1
        partitions = bag.from_sequence(items, npartitions=min(len(items), 4 * threads))
        return cluster.compute(partitions.map(function), retries=retries).result()


class _Recorded:
    """A call whose InputError is kept as {"failure": message} in its result, so
    that one bad input does not stop the batch (a fix's own "error" is its
    ellipse)."""

    def __init__(self, function, on_error):
        if on_error not in ("raise", "record"):
            raise ValueError('on_error: "raise" or "record"')
        self.function, self.on_error = function, on_error

    def __call__(self, item):
        if self.on_error == "raise":
            return self.function(item)
        try:
            return self.function(item)
        except (tuka.InputError, ValueError) as e:
            return {"failure": str(e)}


class _Fix:
    def __init__(self, options):
        self.options = options

    def __call__(self, path_or_dict):
        return tuka.fix(path_or_dict, **self.options)


def fix(paths, client=None, on_error="raise", retries=1, workers=None, **options):
    """`tuka.fix` of each scenario or campaign file (or dict), on the cluster:
    the list of fix dicts in the order given. `options` are fix's (window,
    height, outlier_threshold, drop_outliers). With on_error="record", a bad
    input gives {"failure": message} in its place instead of raising."""
    return _map(_Recorded(_Fix(options), on_error), paths, client, retries, workers)


def run_job(job):
    """One measure-and-fix: `job` is a dict with "scenario" (path or dict: the
    satellites, station, carriers), and either "reference" and "target" (each
    a pair of recordings [first, second]) or "epochs" (three recordings of one
    satellite); "reference_options", "target_options" or "epoch_options"
    (`tuka.measure`'s keywords: center, bandwidth, ...) and "fix_options"
    (`tuka.fix`'s). Returns the fix dict with "measurements" added."""
    scenario = job["scenario"]
    base = os.path.dirname(os.fsdecode(scenario)) if not isinstance(scenario, dict) else ""
    document = tuka.read_scenario(scenario, use="geometry")
    measurements = {}
    if "epochs" in job:
        m = tuka.measure_carriers(job["epochs"], **job.get("epoch_options", {}))
        document = tuka.with_measurement(document, m, "epochs")
        measurements["epochs"] = m
    else:
        for as_ in ("reference", "target"):
            if as_ not in job:
                continue
            first, second = job[as_]
            m = tuka.measure(first, second, **job.get(as_ + "_options", {}))
            document = tuka.with_measurement(document, m, as_)
            measurements[as_] = m
    # Element files named in the scenario stay found from its folder.
    source = os.path.join(base, "scenario.json") if base else "scenario"
    result = tuka.fix(document, source=source, **job.get("fix_options", {}))
    result["measurements"] = measurements
    return result


def measure_and_fix(jobs, client=None, on_error="raise", retries=1, workers=None):
    """`run_job` of each job on the cluster, in the order given."""
    return _map(_Recorded(run_job, on_error), jobs, client, retries, workers)


class _Study:
    def __init__(self, trials, window, seed):
        self.trials, self.window, self.seed = trials, window, seed

    def __call__(self, scenario):
        return tuka.montecarlo(scenario, trials=self.trials, window=self.window, seed=self.seed)


def study(scenarios, trials=1000, window="auto", seed=None, client=None, on_error="record",
          retries=1, workers=None):
    """The accuracy of many set-ups (satellite pairs, emitters): `tuka.montecarlo`
    of each scenario on the cluster, predicted against empirical figures, in
    the order given. A set-up with no figures (no trial fixed near the truth)
    gives {"failure": why} unless on_error="raise"."""
    return _map(_Recorded(_Study(trials, window, seed), on_error), scenarios, client, retries,
                workers)


class _Pairs:
    def __call__(self, request):
        return tuka.pairs(**request)


class _Coverage:
    def __init__(self, step):
        self.step = step

    def __call__(self, scenario):
        return tuka.coverage(scenario, step=self.step)


def coverage(scenarios, step=3.0, client=None, on_error="record", retries=1, workers=None):
    """`tuka.coverage` of each scenario (a satellite pair, its station and
    carriers) on the cluster, in order, with the shares of emitters each
    window recovers: {"emitters", "specifiedRecovered", "autoRecovered",
    "autoAmbiguous", "sites"}."""
    return [r if "failure" in r else _coverage_summary(r) for r in _map(
        _Recorded(_Coverage(step), on_error), scenarios, client, retries, workers)]


def _coverage_summary(sites):
    n = len(sites)
    share = (lambda count: count / n) if n else (lambda count: None)
    return {"emitters": n,
            "specifiedRecovered": share(sum(s["specified"] != "notRecovered" for s in sites)),
            "autoRecovered": share(sum(s["auto"] != "notRecovered" for s in sites)),
            "autoAmbiguous": share(sum(s["auto"] == "ambiguous" for s in sites)),
            "sites": sites}


def pairs(requests, client=None, on_error="raise", retries=1, workers=None):
    """`tuka.pairs(**request)` of each request (a dict of its keywords: one
    target, catalogue, region and stations each) on the cluster, in order."""
    return _map(_Recorded(_Pairs(), on_error), requests, client, retries, workers)


TABLE_COLUMNS = ["input", "kind", "lon", "lat", "height", "toTruthKm", "a95Km", "b95Km",
                 "orientationDeg", "cep95Km", "fix2Lon", "fix2Lat", "chiSquare", "pValue",
                 "tdoa", "fdoa", "empiricalCep95Km", "inside95", "fixedNearTruth", "emitters",
                 "specifiedRecovered", "autoRecovered", "failure"]


def _row(name, result):
    row = dict.fromkeys(TABLE_COLUMNS)
    row["input"] = name
    if "failure" in result:
        row["kind"], row["failure"] = "failure", result["failure"]
        return row
    best, figures = None, {}
    if "candidates" in result:
        row["kind"] = result["setup"]
        best = result["candidates"].get("fix1")
        second = result["candidates"].get("fix2")
        if second:
            row["fix2Lon"], row["fix2Lat"] = second["lon"], second["lat"]
        figures = (best or {}).get("error") or {}
        if result.get("noFix"):
            row["failure"] = result["noFix"]["why"]
    elif "fix" in result:
        row["kind"] = "campaign"
        best, figures = result["fix"], result.get("error") or {}
        row["chiSquare"], row["pValue"] = result.get("chiSquare"), result.get("pValue")
    elif "sites" in result:
        row["kind"] = "coverage"
        row["emitters"] = result["emitters"]
        row["specifiedRecovered"] = result["specifiedRecovered"]
        row["autoRecovered"] = result["autoRecovered"]
        return row
    elif "empirical" in result:
        row["kind"] = "montecarlo " + result["setup"]
        figures = result["predicted"]
        row["empiricalCep95Km"] = result["empirical"]["cep95Km"]
        row["inside95"] = result["empirical"]["inside95"]
        row["fixedNearTruth"] = result["fixedNearTruth"]
    if best:
        for key in ("lon", "lat", "height", "toTruthKm"):
            row[key] = best.get(key)
    for key in ("a95Km", "b95Km", "orientationDeg", "cep95Km"):
        row[key] = figures.get(key)
    target = result.get("measurements", {}).get("target")
    if target:
        row["tdoa"], row["fdoa"] = target["tdoa"], target["fdoa"]
    return row


def _names(inputs):
    names = []
    for i, item in enumerate(inputs):
        if isinstance(item, dict) and "scenario" in item:
            item = item["scenario"]
        names.append(os.fsdecode(item) if isinstance(item, (str, bytes, os.PathLike))
                     else f"#{i}")
    return names


def table(inputs, results):
    """One row (a dict of TABLE_COLUMNS) per input: its name, the best fix and
    its figures, or why there is none ("failure")."""
    return [_row(name, result) for name, result in zip(_names(inputs), results)]


def write_table(rows, path):
    """The table as CSV, written all or nothing."""
    text = io.StringIO()
    writer = csv.DictWriter(text, fieldnames=TABLE_COLUMNS, lineterminator="\n")
    writer.writeheader()
    writer.writerows(rows)
    tuka._tuka.write_files_together([(os.fsdecode(path), text.getvalue())])


def geojson(inputs, results):
    """The fixes of a batch as one GeoJSON FeatureCollection (a dict)."""
    return tuka.fixes_geojson(results, _names(inputs))


def write_geojson(inputs, results, path):
    text = json.dumps(geojson(inputs, results), indent=1) + "\n"
    tuka._tuka.write_files_together([(os.fsdecode(path), text)])
