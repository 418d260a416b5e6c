// The tuka tool's interactive map: draws the features the tool embedded in
// the page (GeoJSON, one Leaflet layer per "layer" property) over Natural
// Earth's land, with a layer switch, a metric scale, the cursor's
// coordinates, a legend and a button that zooms to the fix. Runs offline:
// the page loads nothing.
(function () {
  'use strict';

  var data = JSON.parse(document.getElementById('tuka-map-data').textContent);
  var land = JSON.parse(document.getElementById('tuka-land').textContent);

  var outcomeColours = {recovered: '#1a9850', ambiguous: '#f39c12', notRecovered: '#c0392b'};
  var lineColours = ['#d62728', '#1f77b4', '#2ca02c', '#9467bd', '#8c564b', '#17becf',
    '#bcbd22', '#e377c2'];

  function escapeHtml(text) {
    return String(text).replace(/[&<>"']/g, function (c) {
      return {'&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;'}[c];
    });
  }

  // Equirectangular, as the tool's SVG maps: latitudes to the poles and
  // longitudes past +-180 drawn where they are.
  var map = L.map('map', {
    crs: L.CRS.EPSG4326,
    zoomSnap: 0.25,
    zoomDelta: 0.5,
    minZoom: -1,
    maxZoom: 24,
    worldCopyJump: false,
    attributionControl: false
  });
  L.control.attribution({prefix: 'Leaflet | land: Natural Earth'}).addTo(map);
  // Points above the lines and areas, and the candidates and the truth above
  // every other point (the trial fixes), so that a click reaches them.
  map.createPane('tukaPoints').style.zIndex = 450;
  map.createPane('tukaCandidates').style.zIndex = 460;

  // The land, copied a turn to either side so that it lies under features
  // whose longitudes run past +-180.
  var landRings = [];
  [-360, 0, 360].forEach(function (shift) {
    land.forEach(function (ring) {
      var points = [];
      for (var i = 0; i + 1 < ring.length; i += 2) points.push([ring[i + 1], ring[i] + shift]);
      landRings.push(points);
    });
  });
  var landLayer = L.polygon(landRings, {
    color: '#3d3a33', weight: 0.6, fillColor: '#e9e4d4', fillOpacity: 1, fillRule: 'evenodd',
    interactive: false, smoothFactor: 0.5
  }).addTo(map);

  var lineColourOf = {};
  function colourOfLine(layerName) {
    if (!(layerName in lineColourOf)) {
      lineColourOf[layerName] = lineColours[Object.keys(lineColourOf).length % lineColours.length];
    }
    return lineColourOf[layerName];
  }

  // Style of the lines and areas, by kind.
  function pathStyle(p) {
    switch (p.kind) {
      case 'window':
        return {color: '#222', weight: 1.5, dashArray: '7 4', fill: false};
      case 'line':
        return {color: p.colour || colourOfLine(p.layer), weight: 2.2, dashArray: p.dash || null};
      case 'errorEllipse':
        return {color: '#7b2d8e', weight: p.probability === 0.5 ? 1.2 : 2,
          dashArray: p.probability === 0.5 ? '4 3' : null, fillColor: '#7b2d8e',
          fillOpacity: 0.08};
      case 'horizon':
        return {color: '#555', weight: 1.2, dashArray: '2 4', fill: false};
      case 'coverageCell':
        return {stroke: false, fillColor: outcomeColours[p.outcome] || '#888', fillOpacity: 0.6};
      default:
        return {color: '#333', weight: 1.5};
    }
  }

  // Markers, by kind: circle markers and CSS shapes, never image icons.
  function markerOf(p, latlng) {
    switch (p.kind) {
      case 'candidate':
        return L.circleMarker(latlng, {radius: 7, color: '#111', weight: 2, fillColor: '#ff7f0e',
          fillOpacity: 1, pane: 'tukaCandidates'});
      case 'rejectedCandidate':
        return L.circleMarker(latlng, {radius: 7, color: '#777', weight: 1.5, dashArray: '3 2',
          fill: false, pane: 'tukaCandidates'});
      case 'truth':
        return L.circleMarker(latlng, {radius: 5, color: '#fff', weight: 2, fillColor: '#2ca02c',
          fillOpacity: 1, pane: 'tukaCandidates'});
      case 'trialFix':
        return L.circleMarker(latlng, {radius: 2.5, stroke: false, fillColor: '#1f77b4',
          fillOpacity: 0.55, pane: 'tukaPoints'});
      case 'subSatellitePoint':
        return L.marker(latlng, {icon: L.divIcon({className: 'tuka-icon', iconSize: [14, 12],
          html: '<svg width="14" height="12"><path d="M7 0L14 12H0Z" fill="#111" ' +
            'stroke="#fff"/></svg>'})});
      case 'referenceStation':
        return L.marker(latlng, {icon: L.divIcon({className: 'tuka-icon', iconSize: [11, 11],
          html: '<svg width="11" height="11"><rect x="0.5" y="0.5" width="10" height="10" ' +
            'fill="#1f77b4" stroke="#fff"/></svg>'})});
      case 'referenceEmitter':
        return L.marker(latlng, {icon: L.divIcon({className: 'tuka-icon', iconSize: [16, 16],
          html: '<svg width="16" height="16"><path d="M8 1.5L14.5 8L8 14.5L1.5 8Z" fill="#fff" ' +
            'stroke="#2ca02c" stroke-width="2.4"/></svg>'})});
      default:
        return L.circleMarker(latlng, {radius: 4, color: '#333', pane: 'tukaPoints'});
    }
  }

  function popupHtml(p) {
    var rows = p.popup.map(function (row) {
      return '<tr><td>' + escapeHtml(row[0]) + '</td><td>' + escapeHtml(row[1]) + '</td></tr>';
    });
    return '<div class="tuka-popup"><div class="tuka-popup-title">' + escapeHtml(p.name) +
      '</div><table>' + rows.join('') + '</table></div>';
  }

  // One layer per "layer" property, in the order the features come.
  var groups = {};
  var order = [];
  data.features.forEach(function (feature) {
    var name = feature.properties.layer;
    if (!(name in groups)) {
      groups[name] = [];
      order.push(name);
    }
    groups[name].push(feature);
  });

  // The layer switch lists areas and lines before points, whatever order
  // the features came in.
  var rank = ['window', 'coverageCell', 'horizon', 'line', 'errorEllipse', 'trialFix',
    'subSatellitePoint', 'referenceStation', 'referenceEmitter', 'rejectedCandidate', 'truth',
    'candidate'];
  function rankOf(name) {
    var p = groups[name][0].properties;
    var r = rank.indexOf(p.kind);
    return (r < 0 ? rank.length : r) + (p.probability === 0.5 ? 0.5 : 0);
  }
  order = order.map(function (name, i) { return {name: name, i: i}; })
    .sort(function (a, b) { return rankOf(a.name) - rankOf(b.name) || a.i - b.i; })
    .map(function (entry) { return entry.name; });

  var layers = {};
  var overlays = {};
  overlays['land'] = landLayer;
  order.forEach(function (name) {
    var layer = L.geoJSON({type: 'FeatureCollection', features: groups[name]}, {
      style: function (feature) { return pathStyle(feature.properties); },
      pointToLayer: function (feature, latlng) { return markerOf(feature.properties, latlng); },
      onEachFeature: function (feature, item) {
        var p = feature.properties;
        if (p.popup) item.bindPopup(popupHtml(p), {maxWidth: 360});
        if (p.kind !== 'trialFix' && p.kind !== 'coverageCell') {
          item.bindTooltip(escapeHtml(p.name), {sticky: p.kind !== 'candidate'});
        }
      }
    });
    layers[name] = layer;
    var first = groups[name][0].properties;
    var swatch = first.kind === 'line' ?
      '<span class="tuka-swatch" style="background:' + (first.colour || colourOfLine(name)) +
      '"></span>' : '';
    overlays[swatch + escapeHtml(name)] = layer;
    if (!first.hidden) layer.addTo(map);
  });

  L.control.layers(null, overlays, {collapsed: false, sortLayers: false}).addTo(map);
  L.control.scale({metric: true, imperial: false, maxWidth: 160}).addTo(map);

  // The cursor's coordinates, longitude wrapped to (-180, 180].
  var Cursor = L.Control.extend({
    options: {position: 'bottomleft'},
    onAdd: function () {
      this._div = L.DomUtil.create('div', 'tuka-panel tuka-cursor');
      this._div.textContent = 'move the cursor over the map';
      return this._div;
    },
    show: function (latlng) {
      var lon = ((latlng.lng + 180) % 360 + 360) % 360 - 180;
      if (lon === -180) lon = 180;
      this._div.textContent = 'lat ' + latlng.lat.toFixed(5) + '\u00b0  lon ' +
        lon.toFixed(5) + '\u00b0';
    }
  });
  var cursor = new Cursor().addTo(map);
  map.on('mousemove', function (e) { cursor.show(e.latlng); });

  if (data.legend && data.legend.length) {
    var Legend = L.Control.extend({
      options: {position: 'bottomright'},
      onAdd: function () {
        var div = L.DomUtil.create('div', 'tuka-panel tuka-legend');
        div.innerHTML = data.legend.map(function (entry) {
          return '<div><span class="tuka-swatch" style="background:' +
            (outcomeColours[entry.outcome] || '#888') + '"></span>' + escapeHtml(entry.text) +
            '</div>';
        }).join('');
        return div;
      }
    });
    new Legend().addTo(map);
  }

  function boundsOf(test) {
    var bounds = L.latLngBounds([]);
    order.forEach(function (name) {
      layers[name].eachLayer(function (item) {
        if (!test(item.feature.properties)) return;
        if (item.getBounds) bounds.extend(item.getBounds());
        else bounds.extend(item.getLatLng());
      });
    });
    return bounds;
  }

  // A view onto `bounds`, or about a point at a street's scale when the
  // bounds are one point.
  function viewOf(bounds) {
    if (!bounds.isValid()) return false;
    if (bounds.getNorthEast().distanceTo(bounds.getSouthWest()) < 1) {
      map.setView(bounds.getCenter(), 14);
    } else {
      map.fitBounds(bounds, {padding: [30, 30]});
    }
    return true;
  }

  // A button at the top left that sets the view.
  function addViewButton(className, text, title, onClick) {
    var Button = L.Control.extend({
      options: {position: 'topleft'},
      onAdd: function () {
        var button = L.DomUtil.create('button', className);
        button.type = 'button';
        button.textContent = text;
        button.title = title;
        L.DomEvent.disableClickPropagation(button);
        L.DomEvent.on(button, 'click', onClick);
        return button;
      }
    });
    new Button().addTo(map);
  }

  var focus = boundsOf(function (p) { return p.focus; });
  if (focus.isValid()) {
    addViewButton('tuka-panel tuka-zoom-to-fix', 'Zoom to fix',
                  'Zoom onto the candidates and their error ellipses',
                  function () { viewOf(focus); });
  }

  // Everything but the horizons (which span most of a hemisphere).
  var whole = boundsOf(function (p) { return p.kind !== 'horizon'; });
  function viewWhole() {
    if (!viewOf(whole)) map.setView([0, data.centre || 0], 1);
  }
  if (focus.isValid()) {
    addViewButton('tuka-panel tuka-zoom-to-fix tuka-whole-view', 'Whole view',
                  'Show the lines, windows and satellites whole', viewWhole);
  }

  // The answer without a click: each candidate's figures in a panel.
  var answers = data.features.filter(function (f) {
    return f.properties.kind === 'candidate' && f.properties.popup;
  });
  if (answers.length) {
    var Figures = L.Control.extend({
      options: {position: 'bottomleft'},
      onAdd: function () {
        var div = L.DomUtil.create('div', 'tuka-panel tuka-figures');
        div.innerHTML = answers.map(function (f) { return popupHtml(f.properties); }).join('');
        L.DomEvent.disableClickPropagation(div);
        L.DomEvent.disableScrollPropagation(div);
        return div;
      }
    });
    new Figures().addTo(map);
  }

  // The first view: the fix, one click from the whole view; a fix with no
  // ellipse (one point) in its region rather than at a street's scale;
  // without a candidate, the whole view.
  if (!focus.isValid()) {
    viewWhole();
  } else if (focus.getNorthEast().distanceTo(focus.getSouthWest()) < 1) {
    map.setView(focus.getCenter(), 6);
  } else {
    viewOf(focus);
  }

  // For the tests and for anyone scripting the page.
  window.tukaMap = {map: map, layers: layers, land: landLayer};
})();
